#include "mtc/mtc_volumes.h"

#include <gtest/gtest.h>

#include <vector>

namespace varnel {
namespace {

// The host's vertex-major table gives each volume as the volume-major values
// do, also where a gathering of volumes ends inside the time course.
TEST(MTCVolumes, TheHostsTableGivesEveryVolumeAsTheValuesAre) {
  const size_t perFloat = MTCVolumes::kGatheredBytes / sizeof(float);
  const struct {
    size_t vertices, volumes;
  } cases[] = {{5, 3}, {perFloat / 3 + 1, 7}, {perFloat + 1, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vertices);
    MTCFile values;
    values.NrOfVertices = static_cast<int32_t>(c.vertices);
    values.NrOfVolumes = static_cast<int32_t>(c.volumes);
    values.Data.resize(c.vertices * c.volumes);
    for (size_t i = 0; i < values.Data.size(); ++i) values.Data[i] = static_cast<float>(i % 9973);
    std::vector<std::vector<float>> table(c.vertices, std::vector<float>(c.volumes));
    std::vector<const float*> rows;
    for (size_t k = 0; k < c.vertices; ++k) {
      for (size_t v = 0; v < c.volumes; ++v) table[k][v] = values.Data[v * c.vertices + k];
      rows.push_back(table[k].data());
    }
    MTCFile host = values;
    host.Data.clear();
    host.VertexTable = rows.data();

    MTCVolumes fromTable(host);
    // Out of order too: a volume before the gathered ones is gathered again.
    for (size_t v : {size_t{0}, c.volumes - 1, size_t{1}, size_t{0}, c.volumes - 1}) {
      SCOPED_TRACE(v);
      const float* got = fromTable.volume(v);
      ASSERT_NE(got, nullptr);
      EXPECT_EQ(std::vector<float>(got, got + c.vertices),
                std::vector<float>(values.Data.begin() + static_cast<long>(v * c.vertices),
                                   values.Data.begin() + static_cast<long>((v + 1) * c.vertices)));
    }
    EXPECT_EQ(fromTable.volume(c.volumes), nullptr);
    EXPECT_EQ(MTCVolumes(values).volume(1), values.Data.data() + c.vertices);
  }
}

}  // namespace
}  // namespace varnel
