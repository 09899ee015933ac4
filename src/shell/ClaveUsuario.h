#pragma once
// Stored user passwords (Usuarios.Clave).
//
// New form: "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>", a
// salted PBKDF2 (HMAC-SHA-256) of the password as typed, trimmed (letter case
// counts). Older installations stored the decimal text of CalcHashClave of the
// lower-cased name and password; such a value is still accepted once, with the
// key of the connection file's "Config"/"KeyClave" (a built-in default when
// missing), and the login replaces it by the new form.
#include <QString>

// The stored form of a password (a fresh random salt each time).
QString HashClave(const QString& clave);
// The outcome of comparing a typed password with a stored value.
enum class ClaveCheck { Wrong, Ok, OkLegacy };
// Compares in constant time. An empty stored value never matches (the user
// must choose a password first).
ClaveCheck VerificaClave(const QString& stored, const QString& nombre, const QString& clave);
// The old decimal digest of name + password (both lower-cased and trimmed).
QString ClaveLegacyDigest(const QString& nombre, const QString& clave);
// PBKDF2 rounds of new hashes.
constexpr int kClaveIteraciones = 120000;
