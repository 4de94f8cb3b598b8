#pragma once

#include <QString>

namespace orvane {

// Removes secrets from a text before it is logged or shown to a user. Pure and
// thread-safe; applying it twice gives the same text as applying it once. One
// left-to-right scan, linear in the length of the text, whatever its content.
//
// - Every absolute http, https, ws or wss URL keeps its scheme, host and path
//   (in any script); its query (and fragment) become "?…" (or "#…" when there
//   is only a fragment), and credentials before the host become "***@":
//   "wss://h/api/v1/realtime?token=abc&since=5" -> "wss://h/api/v1/realtime?…".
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
//                                             ASCII values)
//     "name": "value"          -> "name": "***" (JSON members, also escaped
//                                             JSON, single-quoted names and a
//                                             member name ending in ":")
//     ("name", QVariant(T, "value")) -> ("name", QVariant(T, "***")) (Qt's
//                                             debug output of maps)
//   Counts such as max_tokens or tokenPrefix are not secrets and stay.
// - A bare JSON web token (eyJ….….…) -> "***".
// Everything else, Chinese text included, passes through unchanged.
QString redactSecrets(const QString &text);

} // namespace orvane
