#pragma once

// Where a bot's requests go, and the rules that keep the key and the
// conversation off the network in the clear: https everywhere, plain http only
// to this computer. Every resolver throws LocalDirectLlmError (config) with
// the sentence for the user.

#include "features/local_direct_bots/api/local_direct_bot_models.h"

#include <QString>
#include <QUrl>

namespace orvane::localdirect {

bool isLoopbackHost(const QString &host);
// The same URI, or a failure for a missing host or a scheme that is not
// https (http only to this computer).
QUrl validateEndpointUri(const QUrl &uri);
// A Google key of the other Google form fails with the message naming the
// provider to switch to.
void assertLocalDirectKeyMatchesProvider(LocalDirectProvider provider, const QString &apiKey);

QUrl resolveAnthropicEndpoint(const QString &baseUrl);
QUrl resolveDeepSeekMessagesEndpoint(const QString &baseUrl);
QUrl resolveOpenAiResponsesEndpoint(const QString &baseUrl);
QUrl resolveOpenAiChatEndpoint(const QString &baseUrl);
QUrl resolveGeminiStreamEndpoint(const QString &baseUrl, const QString &model);
QUrl resolveGoogleVertexGenerateUri(const QString &baseUrl, const QString &model, bool streaming);
QString resolveGoogleVertexPublisherPrefix(const QString &path);
QUrl resolveGoogleVertexModelsUri(const QString &baseUrl);
QUrl resolveDeepSeekFilesEndpoint(const QString &baseUrl);
QUrl resolveModelsEndpoint(LocalDirectProvider provider, const QString &baseUrl);

// The request's model id: the bot's, trimmed, or the provider's default.
QString requestModel(const LocalDirectBot &bot);

} // namespace orvane::localdirect
