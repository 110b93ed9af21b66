/*
 * Joins the player's current language with the text table's row lookup, returning a reference.
 */
#include "shell/DataManager.h"
#include "shell/Tool.h"
#include "tables/LanguageTable.h"

const std::string& Tool::GetLanguageStr(double id) {
    const std::int32_t language = DataManager::Instance().playerData.curLanguage;
    return LanguageTable::Row(id).Text(language);
}
