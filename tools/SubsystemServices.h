// Installs every subsystem's services, the calls lower folders make into folders built on
// them (editing/ServiceSlot.h): the host does it once at start, before it opens a page.
#pragma once

namespace zynedit {

void installSubsystemServices();

}  // namespace zynedit
