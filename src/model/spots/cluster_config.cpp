#include "model/spots/cluster_config.h"

namespace tarvek {

ClusterSetup ParseClusterConfig(std::string_view) { return {}; }
ClusterSetup ReadClusterConfig(const std::filesystem::path&) { return {}; }
ClusterSetup ReadClusterAddress(std::string_view) { return {}; }
std::string ClusterAddressText(const ClusterConfig&) { return ""; }

}  // namespace tarvek
