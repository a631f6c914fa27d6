#include "drawing/keep_lock_question.h"

#include "drawing/dialog_host.h"
#include "drawing/settings_store.h"
#include "ui/dialog_builder.h"

void KeepLockQuestion::ask()
{
    // A lock whose digest is missing or damaged could never be opened again;
    // the store already treats it as no lock, and so does this run.
    if (store_.passwordActive == 0 || !SettingsStore::isDigest(store_.password))
        return;
    if (askYesNo(WString("Parent lock password has been set. Do you want to activate parent lock?")))
        host_.SetLockInForce(store_.passwordDigest());
    else
        store_.passwordActive = 0;
}
