/*
 * Groups detailed contact states into classes and gives both their display names. The name lookups
 * check the range before indexing static tables, so returned pointers stay valid for the whole run
 * and must not be freed.
 */
#include "common/Types.h"

ContactClass ClassOfState(ContactState state)
{
    switch (state)
    {
    case ContactState::LeftChamfer:
    case ContactState::RightChamfer:
        return ChamferClass;
    case ContactState::LeftOnePoint:
    case ContactState::RightOnePoint:
        return OnePointClass;
    case ContactState::LeftTwoPoint:
    case ContactState::RightTwoPoint:
        return TwoPointClass;
    case ContactState::LeftJamming:
    case ContactState::RightJamming:
        return JammingClass;
    // No contact, both surface states, both completed states and any value outside the enumeration
    // end here as class 0.
    default:
        return NoContactClass;
    }
}

const char* ContactStateName(ContactState state)
{
    // Indexed by the enumeration's value, so the order must follow it: LeftChamfer is 3 and reads
    // the fourth entry.
    static const char* const names[ContactStateCount] = {
        "Нет контакта",     "Слева поверхность",  "Справа поверхность",  "Слева фаска",
        "Справа фаска",     "Слева одноточка",    "Справа одноточка",    "Слева двухточка",
        "Справа двухточка", "Слева заклинивание", "Справа заклинивание", "Слева завершена",
        "Справа завершена",
    };
    const auto index = static_cast<unsigned>(state);
    return index < ContactStateCount ? names[index] : "";
}

const char* ContactClassName(ContactClass contactClass)
{
    static const char* const names[ContactClassCount] = {"Нет контакта", "Фаска", "Одноточка", "Двухточка",
                                                         "Заклинивание"};
    return IsContactClass(contactClass) ? names[contactClass] : "";
}
