#pragma once

#include <QString>

namespace orvane {

// Removes secrets from a text before it is logged or shown to a user. Pure and
// thread-safe; applying it twice gives the same text as applying it once. One
// left-to-right loop without recursion that grows with the text, linear in
// its length whatever its content; a text is scanned at most 17 times.
//
// - Every absolute http, https, ws or wss URL keeps its scheme, host and path
//   (in any script); its query (and fragment) become "?…" (or "#…" when there
//   is only a fragment), and credentials before the host become "***@":
//   "wss://h/api/v1/realtime?token=abc&since=5" -> "wss://h/api/v1/realtime?…".
//   The path (a "{id}" segment included) is read as text, so a name glued to
//   it keeps its rule: "https://h/x)Bearer <credential>" -> "…)Bearer ***".
// - "Bearer <credential>" and "Bearer: <credential>" -> "Bearer ***".
// - Header-like "authorization: <scheme> <credential>" (also
//   proxy-authorization) -> "authorization: ***".
// - Values of secret-looking names, i.e. names ending in token, secret,
//   password, passwd or apiKey/api_key/api-key (token, access_token,
//   refreshToken, botToken, clientSecret, newPassword, x-api-key,
//   auth.token, ...), and of the bare name "key" in the "=" form:
//     name=value, name = value -> name=***   (queries, forms, key=value text;
//                                             the value runs to a blank, "&",
//                                             a quote or Chinese punctuation)
//     name="value", name='v'   -> name="***"
//     name%3Dvalue             -> name%3D***  (percent-encoded)
//     --name value             -> --name ***  (command lines)
//     name: value              -> name: ***   (header and map dumps; quoted or
//                                             ASCII values; "," ";" and
//                                             closing brackets end one only
//                                             before a blank or the end)
//     "name": "value"          -> "name": "***" (JSON members, also escaped
//                                             JSON, single-quoted names and a
//                                             member name ending in ":")
//     ("name", QVariant(T, "value")) -> ("name", QVariant(T, "***")) (Qt's
//                                             debug output of maps)
//   Counts such as max_tokens or tokenPrefix are not secrets and stay.
// - A bare JSON web token (eyJ….….…) -> "***".
// A quote with a word glued after its pair ('a"b {"token":…') is taken for a
// stray one, so the quoted forms after it are still found.
// Everything else, Chinese text included, passes through unchanged.
QString redactSecrets(const QString &text);

} // namespace orvane
