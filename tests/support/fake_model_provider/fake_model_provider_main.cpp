// The fake model provider on its own, for trying on-device bots by hand:
//   orvane-fake-model-provider [port]
// Every protocol's endpoint answers its recorded stream in random chunks.
#include "support/fake_model_provider/fake_model_provider.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const quint16 port = argc > 1 ? quint16(QString::fromLocal8Bit(argv[1]).toUInt()) : 0;
    orvane::test::FakeModelProvider provider(QHostAddress::LocalHost, port, 7);
    const struct {
        const char *path;
        const char *fixture;
    } routes[] = {
        {"/v1/messages", "anthropic_basic.sse"},
        {"/anthropic/v1/messages", "deepseek_basic.sse"},
        {"/v1/responses", "openai_responses_basic.sse"},
        {"/v1/chat/completions", "openai_chat_basic.sse"},
        {"/v1beta/models/gemini-2.5-flash:streamGenerateContent", "gemini_basic.sse"},
    };
    for (const auto &r : routes) {
        orvane::test::FakeModelResponse response;
        response.body = orvane::test::FakeModelProvider::fixture(QString::fromLatin1(r.fixture));
        response.chunkDelayMs = 20;
        provider.setResponse(r.path, response);
    }
    QTextStream(stdout) << provider.baseUrl().toString() << Qt::endl;
    return app.exec();
}
