// The setup script held in memory: five containers owned by the application object,
// created empty at start-up and filled once by the reading page.
//
//   DestinationTable   "destinations"  number -> Destination (directories)
//   ComponentGroupMap  "groups"        name -> ComponentGroup (what the user can choose)
//   ProgramItemMap     "targets"       lower-cased program file name -> ProgramItem
//   FileList           one section per group: FileEntry lines in copy order
//   DisketteArray      "diskettes"     diskette number -> Diskette (labels)
//
// Every value is a list of fields separated by "|". Records are created by the
// loaders and owned (deleted) by their container.
#pragma once

#include "profile/component_group_map.h"
#include "profile/destination_table.h"
#include "profile/diskette_array.h"
#include "profile/file_list.h"
#include "profile/program_item_map.h"
