// A long binary value as a QIODevice, so that code written for files (image readers, the PCF
// reader's image copy) reads from or writes into a stored value without a temporary file.
#pragma once

#include "blob.h"

#include <QIODevice>

namespace snv::data {

class BlobDevice : public QIODevice {
    Q_OBJECT
public:
    // Opens at once, read-only or write-only as `blob` allows. The value never changes size:
    // a write past its end fails.
    explicit BlobDevice(Blob &blob, QObject *parent = nullptr);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    Blob &m_blob;
    qint64 m_size;
};

} // namespace snv::data
