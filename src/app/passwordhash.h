// Salted, slow password hashes (Argon2id through libsodium) for every secret the program keeps.
#pragma once

#include <QString>

namespace snv::app {

enum class HashCost { Interactive, Light };

// The encoded hash (algorithm, parameters and salt included).
QString hashPassword(const QString &password, HashCost cost = HashCost::Interactive);
bool verifyPassword(const QString &encodedHash, const QString &password);
// True for a text that hashPassword produced (so a stored plain password can be told apart).
bool isPasswordHash(const QString &text);

} // namespace snv::app
