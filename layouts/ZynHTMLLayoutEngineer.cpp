/*
 * Makes the one HTML catalogue on request, separate from the CSS one, and drops it.
 */
#include "layouts/ZynHTMLLayoutEngineer.h"

CZynHTMLLayoutEngineer* CZynHTMLLayoutEngineer::getInstance() {
    return instanceOf<CZynHTMLLayoutEngineer>([] { return new CZynHTMLLayoutEngineer(); });
}

void CZynHTMLLayoutEngineer::clean() { dropInstance<CZynHTMLLayoutEngineer>(); }
