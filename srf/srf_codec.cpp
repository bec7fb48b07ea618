/*
 * Moves a surface model to and from its binary file, with reader and writer going through the same
 * field order: header, coordinates, normals, colours, neighbour lists, triangles, strip elements.
 * Nothing in the file marks where a field starts, so the two orders must change together. Reading
 * fills the caller's model in place and stops at the first failed read. Writing checks the array
 * lengths before it opens anything, and commits after the last successful write.
 */
#include "srf/srf_codec.h"

#include "core/binary_file.h"
#include "srf/triangle_indices.h"

namespace varnel {
namespace {

// Reads into a local vector first, so a failed read leaves the target as it was.
bool readFloats(BinaryFileReader& in, int32_t count, VertexArray<float>& target) {
  std::vector<float> values;
  if (!in.readArray(count, values)) return false;
  target.assign(std::move(values));
  return true;
}

bool readColor(BinaryFileReader& in, RGBAColor& color) {
  return in.readValue(color.red) && in.readValue(color.green) && in.readValue(color.blue) &&
         in.readValue(color.alpha);
}

// Each vertex is stored as a count followed by that many indices. The values 2, 5, 7, 0 for two
// vertices give offsets {0, 2, 2} and indices {5, 7}. A failure part way leaves the lists appended
// so far.
bool readNeighbors(BinaryFileReader& in, int32_t vertexCount, NeighborLists& neighbors) {
  neighbors = NeighborLists();
  // The loop alone would take a negative count for an empty surface and report success.
  if (vertexCount < 0) return false;
  std::vector<int32_t> list;
  for (int32_t v = 0; v < vertexCount; ++v) {
    int32_t count = 0;
    if (!in.readValue(count) || !in.readArray(count, list)) return false;
    neighbors.append(list.data(), list.size());
  }
  return true;
}

bool writeColor(AtomicFileWriter& out, const RGBAColor& color) {
  return out.writeValue(color.red) && out.writeValue(color.green) && out.writeValue(color.blue) &&
         out.writeValue(color.alpha);
}

}  // namespace

// On any status but Ok the model may be partly filled, so callers must go by the status and not by
// the fields.
SRFReadStatus decodeSRFFile(const std::string& path, SRFFile& model) {
  BinaryFileReader in(path);
  if (!in.isOpen() || !in.readValue(model.Version)) return SRFReadStatus::Unreadable;
  // Written so that a NaN version is refused as well.
  if (!(model.Version >= 3.0f && model.Version <= 4.0f)) return SRFReadStatus::UnsupportedVersion;

  VertexArray<int32_t> colors;
  std::vector<int32_t> codes;
  // The operands run left to right and stop at the first failure, so their order is the file
  // layout, and each count is read before the arrays it sizes. The index count is multiplied in 64
  // bits: 1,000,000,000 triangles need 3,000,000,000 indices, more than an int32_t holds.
  const bool ok = in.readValue(model.Reserved) && in.readValue(model.NrOfVertices) &&
                  in.readValue(model.NrOfTriangles) && in.readValue(model.MeshCenterX) &&
                  in.readValue(model.MeshCenterY) && in.readValue(model.MeshCenterZ) &&
                  readFloats(in, model.NrOfVertices, model.VertexX) &&
                  readFloats(in, model.NrOfVertices, model.VertexY) &&
                  readFloats(in, model.NrOfVertices, model.VertexZ) &&
                  readFloats(in, model.NrOfVertices, model.NormalX) &&
                  readFloats(in, model.NrOfVertices, model.NormalY) &&
                  readFloats(in, model.NrOfVertices, model.NormalZ) &&
                  readColor(in, model.ConvexColor) && readColor(in, model.ConcaveColor) &&
                  in.readArray(model.NrOfVertices, codes) &&
                  readNeighbors(in, model.NrOfVertices, model.Neighbors) &&
                  in.readArray(3 * static_cast<int64_t>(model.NrOfTriangles), model.Triangles) &&
                  in.readValue(model.NrOfStripElements) &&
                  in.readArray(model.NrOfStripElements, model.StripElements);
  if (!ok) return SRFReadStatus::Unreadable;
  // Reached before the triangle check, so a model refused as InvalidTriangle still holds its
  // triangles and vertex count for the message about it.
  model.VertexColors.assign(std::move(codes));
  model.FileName = path;
  // Neighbour lists are kept as read: no conversion uses them.
  if (firstInvalidVertexIndex(model.Triangles.data(), model.Triangles.size(), model.NrOfVertices))
    return SRFReadStatus::InvalidTriangle;
  return SRFReadStatus::Ok;
}

// The return type must be spelled out: a plain lambda would return a copy, and the reference
// handed on would point to a destroyed temporary.
bool encodeSRFFile(const SRFFile& m, const std::string& path) {
  return encodeSRFFile(m, path, [&m]() -> const NeighborLists& { return m.Neighbors; });
}

bool encodeSRFFile(const SRFFile& m, const std::string& path,
                   const std::function<const NeighborLists&()>& neighbours) {
  // A negative count becomes length 0 here, as a direct cast to size_t would turn it into a huge
  // one.
  const size_t nV = m.NrOfVertices > 0 ? static_cast<size_t>(m.NrOfVertices) : 0;
  const size_t nT = m.NrOfTriangles > 0 ? static_cast<size_t>(m.NrOfTriangles) : 0;
  const size_t nS = m.NrOfStripElements > 0 ? static_cast<size_t>(m.NrOfStripElements) : 0;
  // A model whose arrays are shorter than its counts would be written with
  // whatever lies behind them.
  for (const VertexArray<float>* a :
       {&m.VertexX, &m.VertexY, &m.VertexZ, &m.NormalX, &m.NormalY, &m.NormalZ}) {
    if (a->size() < nV) return false;
  }
  if (m.VertexColors.size() < nV || m.Triangles.size() < 3 * nT || m.StripElements.size() < nS) {
    return false;
  }

  AtomicFileWriter out(path);
  bool ok = out.isOpen() && out.writeValue(m.Version) && out.writeValue(m.Reserved) &&
            out.writeValue(m.NrOfVertices) && out.writeValue(m.NrOfTriangles) &&
            out.writeValue(m.MeshCenterX) && out.writeValue(m.MeshCenterY) &&
            out.writeValue(m.MeshCenterZ);
  for (const VertexArray<float>* a :
       {&m.VertexX, &m.VertexY, &m.VertexZ, &m.NormalX, &m.NormalY, &m.NormalZ}) {
    ok = ok && out.writeArray(a->data(), nV);
  }
  ok = ok && writeColor(out, m.ConvexColor) && writeColor(out, m.ConcaveColor) &&
       out.writeArray(m.VertexColors.data(), nV);
  // Leaves before the neighbour lists are asked for, so a caller cannot count on its function
  // having been called.
  if (!ok) return false;
  // A surface taken from the host has no neighbour lists: its vertices get empty ones.
  // Each count and list goes into a piece that is written whole.
  const NeighborLists& lists = neighbours();
  std::vector<int32_t> piece;
  // Counted in values, not bytes: 65,536 of them take 256 KiB.
  constexpr size_t kPiece = 1 << 16;
  piece.reserve(kPiece);
  for (size_t v = 0; ok && v < nV; ++v) {
    const size_t count = v < lists.vertexCount() ? lists.count(v) : 0;
    // The 1 is the count stored in front of the list. With 65,530 values waiting, a vertex with 6
    // neighbours would make 65,537, so the piece is written and emptied first.
    if (piece.size() + 1 + count > kPiece) {
      ok = out.writeArray(piece.data(), piece.size());
      piece.clear();
    }
    piece.push_back(static_cast<int32_t>(count));
    // Such a list has just forced the piece out above, so the piece now holds only this vertex's
    // count. That must be written before the list, which then goes out directly without being
    // copied.
    if (count > kPiece) {
      ok = ok && out.writeArray(piece.data(), piece.size()) && out.writeArray(lists.list(v), count);
      piece.clear();
    } else if (count > 0) {
      const int32_t* list = lists.list(v);
      piece.insert(piece.end(), list, list + count);
    }
  }
  // Writes what the loop left in the piece, which has to precede the triangles.
  ok = ok && out.writeArray(piece.data(), piece.size());
  ok = ok && out.writeArray(m.Triangles.data(), 3 * nT) && out.writeValue(m.NrOfStripElements) &&
       out.writeArray(m.StripElements.data(), nS);
  return ok && out.commit();
}

}  // namespace varnel
