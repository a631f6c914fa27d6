// The single-copy lock of the web page: the browser's lock named after the
// page (the Web Locks API), asked for by web/pre.js before the program
// starts, so that a second tab of the same page learns at once that the
// first one holds it. The browser lets it go when the tab closes or crashes.

#include "platform/instance_lock.h"

#include <emscripten.h>

namespace {

// 1 while this tab holds the page's lock.
EM_JS(int, qcJsLockHeld, (), { return Module.qcLock && Module.qcLock.held ? 1 : 0; });

} // namespace

bool InstanceLock::acquire(const std::string&) { return held(); }

void InstanceLock::release() { }

// A page cannot bring another tab forward: the second tab says that the
// program is already running instead.
bool InstanceLock::askToComeForward(const std::string&) { return false; }

bool InstanceLock::takeComeForwardRequests(int32_t) { return false; }

size_t InstanceLock::pendingConnections() { return 0; }

bool InstanceLock::held() { return qcJsLockHeld() == 1; }

std::string InstanceLock::socketName(const std::string& folder) { return folder; }
