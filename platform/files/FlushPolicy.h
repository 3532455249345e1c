// Whether a write run may make many files lasting with one flush (FileRun.cpp): only on a file
// system whose log commits its changes in order, so that one file's flush takes with it every
// change logged before it, the other files' sizes and places included. That is ext4 (and ext3,
// which the same driver mounts) with a journal in ordered or journal mode, and XFS. Not
// ext4 in writeback mode (its files' bytes are not ordered before their sizes), nor one
// without a journal (or mounted not to use it), nor ext2: there a flush writes only its own
// file's inode, and a power cut after the run said it was done could leave the others empty.
// The magic number a statfs gives does not tell these apart (ext2, ext3 and ext4 share one):
// what the kernel reports of the mount does.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

// The judging itself, from texts the kernel gives (or a test's stand-ins): mountinfo, the text
// of /proc/self/mountinfo; device, the device of a file on the mount (st_dev), matched by the
// major:minor field of its line; ext4Options, the text of /proc/fs/ext4/<device>/options,
// which names the data mode of a mount with a journal ("data=ordered") and none without one
// (empty when it could not be read). True only where the mount logs in order; a mount not
// found, or a report that does not tell, answers false.
bool zynMountLogsInOrder(std::string_view mountinfo, dev_t device, std::string_view ext4Options);

// The same for the file open as fd, from what this kernel reports now.
bool zynLogsInOrder(int fd);
