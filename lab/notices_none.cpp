// Change notices where the system has no mechanism the lab knows: none, and the lab's
// looks alone see the changes.
#include <vector>

#include "notice_source.h"

const char* notice_source_name() { return ""; }
bool open_notice_source(const std::vector<NoticeFolder>&) { return false; }
void run_notice_source() {}
void stop_notice_source() {}
void close_notice_source() {}
