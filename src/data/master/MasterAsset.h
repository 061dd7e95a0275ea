#pragma once

#include <memory>
#include <string>

#include "platform/assets/TextAsset.h"
#include "platform/async/Task.h"

// The one place where master tables reach the asset delivery: a table's text asset through the
// asset loader (which logs a failed load and fails the caller), and its release once the table
// holds its rows.
plat::Task<std::shared_ptr<plat::TextAsset>> LoadMasterAsset(std::string assetName);
void ReleaseMasterAsset(const std::shared_ptr<plat::TextAsset>& asset);
