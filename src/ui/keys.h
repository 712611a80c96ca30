// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Key strings as every wait and poll delivers them: empty for no key, one
// byte for an ordinary character, or a zero byte and the scan code of an
// extended key. Compared as whole strings.

#include <string>

inline const std::string kKeyEnter = "\x0D";
inline const std::string kKeyEsc = "\x1B";
inline const std::string kKeyBackspace = "\x08";
inline const std::string kKeyUp{'\0', '\x48'};
inline const std::string kKeyDown{'\0', '\x50'};
inline const std::string kKeyRight{'\0', '\x4D'};
inline const std::string kKeyLeft{'\0', '\x4B'};
inline const std::string kKeyPgUp{'\0', '\x49'};
inline const std::string kKeyPgDn{'\0', '\x51'};
inline const std::string kKeyHome{'\0', '\x47'};
inline const std::string kKeyEnd{'\0', '\x4F'};
inline const std::string kKeyIns{'\0', '\x52'};
inline const std::string kKeyDel{'\0', '\x53'};

// Upper-cases an ordinary letter key; every other key comes back unchanged,
// so callers can compare letters in either case.
std::string upperCaseKey(const std::string& key);
