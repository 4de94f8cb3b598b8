#pragma once

#include <QString>

namespace orvane {

// The idempotency key of a form's create request. Every attempt that sends
// the same content reuses the key, so a retry after a lost answer gets the
// first result back instead of a second object; once the content changes
// the next attempt gets a new key, so the service never sees two bodies
// under one key. A success ends the key.
class FormRequestKey {
public:
    // The key for sending the content named by `fingerprint`; `freshKey`
    // becomes it when the content is new.
    QString keyFor(const QString &fingerprint, const QString &freshKey)
    {
        if (m_key.isEmpty() || fingerprint != m_fingerprint) {
            m_key = freshKey;
            m_fingerprint = fingerprint;
        }
        return m_key;
    }
    void clear()
    {
        m_key.clear();
        m_fingerprint.clear();
    }

private:
    QString m_key;
    QString m_fingerprint;
};

} // namespace orvane
