/*
 * Turns the generated text rows into a hash map keyed by text id. Row() finds a text's record in
 * the map that list() fills once, and Text() then picks the column for a language number.
 */
#include "tables/LanguageTable.h"

#include <stdexcept>

#include "tables/TableData.h"
#include "tables/TableKey.h"

const std::string& Class_LanguageTable::Text(std::int32_t language) const {
    // The enum has a fixed 32-bit base, so casting any number is well defined. A value such as 13
    // matches no case and falls through to the English return.
    switch (static_cast<Language>(language)) {
        case Language::CN: return CN;
        case Language::TW: return TW;
        case Language::VN: return VN;
        case Language::RU: return RU;
        case Language::ES: return ES;
        case Language::KR: return KR;
        case Language::ID: return ID;
        case Language::DE: return DE;
        case Language::TH: return TH;
        case Language::JP: return JP;
        case Language::FR: return FR;
        case Language::EN:
        case Language::PT:
            break;
    }
    return EN;
}

LanguageTable::Dictionary LanguageTable::Build() {
    LanguageTable::Dictionary list;
    for (std::size_t i = 0; i < tables::data::kLanguageRowCount; ++i) {
        const tables::data::LanguageRowData& data = tables::data::kLanguageRows[i];
        Class_LanguageTable row;
        row.LanguageID = data.id;
        // The order must match the cells of LanguageRowData, not the Language values: cells[2] is
        // English, although Language::EN is 1.
        std::string* columns[] = {&row.CN, &row.TW, &row.EN, &row.VN, &row.RU, &row.ES, &row.KR,
                                  &row.DE, &row.TH, &row.JP, &row.PT, &row.FR, &row.ID};
        for (std::size_t column = 0; column < std::size(columns); ++column) {
            columns[column]->assign(data.cells[column]);
        }
        const double key = row.LanguageID;
        // tablegen refused duplicate ids, so every row goes in.
        list.emplace(key, std::move(row));
    }
    return list;
}

const LanguageTable::Dictionary& LanguageTable::list() {
    // A function-local static: filled exactly once, other threads wait for the fill.
    static const Dictionary filled = Build();
    return filled;
}

const Class_LanguageTable& LanguageTable::Row(double id) {
    const Dictionary& rows = list();
    const auto found = rows.find(id);
    if (found == rows.end()) {
        throw std::out_of_range("LanguageTable has no row " + tables::KeyText(id));
    }
    // The reference stays valid for the rest of the run, since the map is not changed after its
    // fill.
    return found->second;
}
