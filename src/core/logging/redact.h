#pragma once

#include <QString>

namespace orvane {

// Removes secrets from a text before it is logged or shown to a user. Pure and
// thread-safe; applying it twice gives the same text as applying it once.
//
// - Every absolute http, https, ws or wss URL keeps its scheme, host and path;
//   its query (and fragment) become "?…" (or "#…" when there is only a
//   fragment), and credentials before the host become "***@":
//   "wss://h/api/v1/realtime?token=abc&since=5" -> "wss://h/api/v1/realtime?…".
// - "Bearer <credential>" -> "Bearer ***".
// - Header-like "authorization: <scheme> <credential>" (also
//   proxy-authorization) -> "authorization: ***".
// - Values of secret-looking names, i.e. names ending in token, secret,
//   password, passwd or apiKey/api_key/api-key (token, access_token,
//   refreshToken, botToken, clientSecret, newPassword, x-api-key, ...), and of
//   the bare name "key" in the "=" form:
//     name=value          -> name=***      (queries, forms, key=value text)
//     name: value         -> name: ***     (header and map dumps; ASCII values)
//     "name": "value"     -> "name": "***" (JSON members, also escaped JSON)
//   Counts such as max_tokens or tokenPrefix are not secrets and stay.
// - A bare JSON web token (eyJ….….…) -> "***".
// Everything else, Chinese text included, passes through unchanged.
QString redactSecrets(const QString &text);

} // namespace orvane
