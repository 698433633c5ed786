/*
 * Presents a Blob as a random-access, unbuffered QIODevice whose size is fixed at the value's
 * size. QIODevice tracks the position, and readData and writeData turn an EngineError into -1 plus
 * an error string.
 */
#include "blobdevice.h"

#include "engineerror.h"

namespace snv::data {

// Unbuffered, so every read and write reaches the Blob at once instead of waiting in a QIODevice
// buffer.
BlobDevice::BlobDevice(Blob &blob, QObject *parent) : QIODevice(parent), m_blob(blob), m_size(blob.size())
{
    open((blob.isWritable() ? QIODevice::WriteOnly : QIODevice::ReadOnly) | QIODevice::Unbuffered);
}

// Failures are told the QIODevice way (-1 and the error text): callers are Qt's readers too.
qint64 BlobDevice::readData(char *data, qint64 maxSize)
{
    // At the end of the value n is 0, which QIODevice reads as no more data.
    const qint64 n = std::min(maxSize, m_size - pos());
    try {
        m_blob.read(pos(), data, n);
    } catch (const EngineError &e) {
        setErrorString(e.description());
        return -1;
    }
    return n;
}

qint64 BlobDevice::writeData(const char *data, qint64 size)
{
    // This is checked here rather than left to Blob, so the error string names the cause.
    if (pos() + size > m_size) {
        setErrorString(QStringLiteral("more bytes than the stored value holds"));
        return -1;
    }
    try {
        m_blob.write(pos(), data, size);
    } catch (const EngineError &e) {
        setErrorString(e.description());
        return -1;
    }
    return size;
}

} // namespace snv::data
