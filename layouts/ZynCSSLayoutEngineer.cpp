/*
 * Makes the one CSS catalogue on request, through its private constructor, and drops it.
 */
#include "layouts/ZynCSSLayoutEngineer.h"

CZynCSSLayoutEngineer* CZynCSSLayoutEngineer::getInstance() {
    return instanceOf<CZynCSSLayoutEngineer>([] { return new CZynCSSLayoutEngineer(); });
}

void CZynCSSLayoutEngineer::clean() { dropInstance<CZynCSSLayoutEngineer>(); }
