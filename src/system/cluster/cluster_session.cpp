#include "system/cluster/cluster_session.h"

namespace tarvek {

struct ClusterResolve {};
ClusterSession StartCluster(const ClusterConfig& node, const std::string& loginCall, ClusterClock::time_point) {
  ClusterSession s;
  s.Node = node;
  s.LoginCall = loginCall;
  return s;
}
int ClusterDescriptor(const ClusterSession&) { return -1; }
short ClusterPollEvents(const ClusterSession&) { return 0; }
ClusterClock::time_point ClusterDeadline(const ClusterSession&) { return ClusterClock::time_point::max(); }
void ClusterStep(ClusterSession&, ClusterClock::time_point, std::vector<std::string>&) {}
std::string ClusterStateText(const ClusterSession&, ClusterClock::time_point) { return ""; }
void StopCluster(ClusterSession&) {}

}  // namespace tarvek
