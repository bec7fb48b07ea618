/*
 * After an import, reports the loaded maps and has the host open the surface named by its
 * SrfFileName parameter; a failure to open is told, not thrown.
 */
#include "host/cli/opened_result.h"

#include <iostream>
#include <string>

#include "host/cli/host_documents.h"
#include "host/stand_in/ardanis_host.h"
#include "host/stand_in/ardanis_host_srf.h"

namespace varnel_cli {

void openImportResult() {
  tellLoadedMaps();
  const std::string surface = ardanis::stringParameter("SrfFileName");
  // No name means there is no surface to open, which is no error.
  if (surface.empty()) return;
  std::string error;
  if (ardanis::openSurface(surface, error)) {
    std::cerr << "varnel: the host opened " << surface << " as its current surface\n";
  } else {
    std::cerr << "varnel: the host could not open " << surface << ": " << error << '\n';
  }
}

}  // namespace varnel_cli
