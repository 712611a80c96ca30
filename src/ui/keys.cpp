#include "ui/keys.h"

std::string upperCaseKey(const std::string& key) {
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') {
        return std::string(1, static_cast<char>(key[0] - 'a' + 'A'));
    }
    return key;
}
