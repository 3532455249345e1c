// The process around the command-line host.
#include "tools/CliEnvironment.h"

#include "platform/common/CodeConv.h"
#include "platform/css/CCSSBaseEngineer.h"
#include "platform/files/FileStatus.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/Resources.h"
#include "services/Services.h"
#include "tools/CliResources.h"
#include "document/PageFileSave.h"


namespace zynedit {

namespace {

// The host's texts of the messages the library shows while a page is opened and edited.
void installTexts() {
    ZynResources::setString(IDS_FRAME_LOOP,
                            u"Frames load each other in a loop: %s has a frame that loads %s, a page that "
                            u"leads back to it (%s -> %s). Such a page is not opened.");
    ZynResources::setString(IDS_PAGE_ERRORS_CORRECTED, u"Errors of the page were corrected.");
    ZynResources::setString(IDS_NEWER_AUTOSAVE, u"A newer autosaved copy of this page exists. Open it instead?");
    ZynResources::setString(IDS_IMAGE_HAS_ROLLOVER, u"This image is part of a roll-over.");
}

}  // namespace

CliEnvironment::CliEnvironment(const CliSettings& settings, CliOutput& out) : ui_(out) {
    // Pages are written back as they were read: no re-formatting after the load, no
    // autosaved copies, parse errors corrected without a dialog (with a message).
    zynInstallUnattendedEngineers();
    // The HEAD dressed on load only with what a page lacks.
    COptionEngineer::install().charsetMetaMask = settings.charsetMeta ? (kZynOccasionSave | kZynOccasionDress) : 0;
    // Bytes of a page that are not valid in its charset are kept, reported and written back
    // as they were (in the page's own charset), unless the user asks for replacement
    // characters in their place.
    CodeConv::SetKeepIllFormedBytes(!settings.replaceInvalid);
    CZynAppEngineer::install().inputCharset = settings.inputCharset;
    // The style data of pages (STYLE elements, STYLE attributes, linked sheets) is read and
    // its references rewritten with the pages' links.
    CCSSBaseEngineer::getInstance(true);
    ZynServices::install();

    loadResourceFile(resourceProblem_, installTexts);
    ZynUi::setHandler(&ui_);
}

CliEnvironment::~CliEnvironment() {
    ZynUi::setHandler(nullptr);
    ZynProcessState::resetAll();
}

}  // namespace zynedit
