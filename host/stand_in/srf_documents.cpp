/*
 * Owns the one current surface, which the time course and map documents look up through
 * currentSurface and compare by address. Opening decodes into a separate object first, so a file
 * that fails leaves the present surface in place.
 */
#include "host/stand_in/srf_documents.h"

#include <memory>

#include "host/stand_in/ardanis_host_srf.h"
#include "srf/srf_codec.h"

namespace ardanis {
namespace {

std::unique_ptr<varnel::SRFFile>& storedSurface() {
  static std::unique_ptr<varnel::SRFFile> surface;
  return surface;
}

}  // namespace

const varnel::SRFFile* currentSurface() { return storedSurface().get(); }

bool openSurface(const std::string& path, std::string& error) {
  auto surface = std::make_unique<varnel::SRFFile>();
  switch (varnel::decodeSRFFile(path, *surface)) {
    case varnel::SRFReadStatus::Ok:
    case varnel::SRFReadStatus::InvalidTriangle:  // a host holds such surfaces too
      // Frees the previous surface, which ends the pointers and arrays handed out from it.
      storedSurface() = std::move(surface);
      return true;
    case varnel::SRFReadStatus::UnsupportedVersion:
      error = "unsupported SRF version";
      return false;
    case varnel::SRFReadStatus::Unreadable:
      break;
  }
  error = "not a readable SRF file";
  return false;
}

void closeSurface() { storedSurface().reset(); }
bool hasSurface() { return storedSurface() != nullptr; }

}  // namespace ardanis
