// The setup profile's containers of an application object, made fresh and freed again,
// for tests and benchmarks that drive parts of the setup without starting the program.
#pragma once

#include "app/setup_app.h"
#include "common/path.h"
#include "profile/setup_profile.h"

namespace test_support {

// Deletes the containers and the two paths, leaving null pointers.
inline void FreeSetupContainers(SetupApp& app) {
  delete app.m_pDestinations;
  delete app.m_pGroups;
  delete app.m_pProgramItems;
  delete app.m_pFiles;
  delete app.m_pDiskettes;
  delete app.m_pScriptPath;
  delete app.m_pSourceDir;
  app.m_pDestinations = nullptr;
  app.m_pGroups = nullptr;
  app.m_pProgramItems = nullptr;
  app.m_pFiles = nullptr;
  app.m_pDiskettes = nullptr;
  app.m_pScriptPath = nullptr;
  app.m_pSourceDir = nullptr;
}

// Empty containers in place of any the application had, the setup script at `scriptPath`
// and the source directory `sourceDir` (DOS paths).
inline void MakeSetupContainers(SetupApp& app, const char* scriptPath, const char* sourceDir) {
  FreeSetupContainers(app);
  app.m_pDestinations = new DestinationTable;
  app.m_pGroups = new ComponentGroupMap;
  app.m_pProgramItems = new ProgramItemMap;
  app.m_pFiles = new FileList;
  app.m_pDiskettes = new DisketteArray;
  app.m_pScriptPath = new Path(scriptPath);
  app.m_pSourceDir = new Path(sourceDir);
}

}  // namespace test_support
