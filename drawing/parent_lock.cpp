#include "drawing/parent_lock.h"

#include "document/settings_store.h"

void ParentLock::attemptsChanged()
{
    store_.wrongCodes = attempts_.wrongCodes();
    store_.codeWaitUntil = attempts_.waitUntil();
}

bool ParentLock::canBeKept() const { return store_.canBeSaved(); }
