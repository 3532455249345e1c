// CVykIMOffEdit: the edit of addresses, numbers and file paths. Where there is an input
// method it is kept off while the field has the focus, so that what is typed goes in as
// plain characters; there is none here, and the field is an ordinary edit.
#pragma once

#include "platform/windows/EditCtrl.h"

class CVykIMOffEdit : public CEdit {
    DECLARE_DYNAMIC(CVykIMOffEdit)
public:
    CVykIMOffEdit() = default;
    ~CVykIMOffEdit() override = default;
};
