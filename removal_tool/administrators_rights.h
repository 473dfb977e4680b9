#pragma once

#include <windows.h>

#include <vector>

namespace RemovalTool {

// True when the security identifier (as bytes) is the Administrators group's, SYSTEM's or
// TrustedInstaller's: principals that a standard user cannot act as, nor give a file or folder of theirs
// to as its owner.
bool IsAdministratorsSid(const std::vector<BYTE>& sid);

// True when the access list (a DACL, as bytes) lets nobody but Administrators, SYSTEM and TrustedInstaller
// (IsAdministratorsSid) have any of the rights on the object it guards.
//
// Only the allow entries that apply to the object itself count (not those that are only inherited by
// what is created in it); deny entries are not relied on, since an allow entry of another group can
// still grant what they deny. An empty list (the object has no DACL, or a NULL one, which lets everyone
// do anything), a list that does not read as one, or an allow entry of a type other than the plain one
// (an object, callback or compound entry, whose conditions are not weighed here) answers false.
bool OnlyAdministratorsMay(const std::vector<BYTE>& accessList, ACCESS_MASK rights);

}  // namespace RemovalTool
