/*
 * Wraps one prepared sqlite3_stmt on a connection it does not own. The constructor compiles the
 * SQL and rejects text holding a second statement. bind maps QVariant types onto SQLite storage
 * classes, and column maps them back, with NULL as an invalid QVariant. step and execute pass
 * SQLite error codes to throwSqlite. Callers reset, bind, then step; execute does all three and
 * returns the change count, and the destructor finalizes the statement.
 */
#include "statement.h"

#include "engineerror.h"

#include <sqlite3.h>
#include <utility>

namespace snv::data {

Statement::Statement(sqlite3 *db, const QString &sql, bool persistent) : m_db(db), m_sql(sql)
{
    const QByteArray text = sql.toUtf8();
    const char *end = text.constData() + text.size();
    const char *tail = nullptr;
    // The persistent flag marks statements meant to be kept and run many times, such as those
    // TableRecordset caches.
    const int rc = sqlite3_prepare_v3(db, text.constData(), int(text.size()),
                                      persistent ? SQLITE_PREPARE_PERSISTENT : 0, &m_stmt, &tail);
    if (rc != SQLITE_OK)
        throwSqlite(rc, db, sql);
    // SQLite compiles the first statement only; anything but blanks and comments after it would
    // silently never run.
    sqlite3_stmt *next = nullptr;
    // tail points just past the first statement; preparing the rest yields a null statement when
    // only whitespace or comments remain, so "SELECT 1; -- note" passes while "SELECT 1; SELECT 2"
    // gives a non-null next and is rejected.
    const int tailRc = tail && tail < end ? sqlite3_prepare_v2(db, tail, int(end - tail), &next, nullptr) : SQLITE_OK;
    if (tailRc != SQLITE_OK || next) {
        sqlite3_finalize(next);
        // Finalized here because the destructor does not run for a constructor that throws;
        // std::exchange leaves m_stmt null.
        sqlite3_finalize(std::exchange(m_stmt, nullptr));
        throw EngineError(jet::CharactersAfterEnd,
                          QStringLiteral("Characters found after end of SQL statement. (%1)").arg(sql));
    }
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

void Statement::bind(int position, const QVariant &value)
{
    int rc = SQLITE_OK;
    // ZeroBlob values always go to the default branch below, never to sqlite3_bind_null, whatever
    // isNull reports for them.
    if (value.isNull() && value.typeId() != qMetaTypeId<ZeroBlob>()) {
        rc = sqlite3_bind_null(m_stmt, position);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::UChar:
            // Booleans and all integer and character types bind as 64-bit integers, so true binds
            // as 1.
            rc = sqlite3_bind_int64(m_stmt, position, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, position, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes before `bytes` is destroyed at the end
            // of this block.
            rc = sqlite3_bind_blob64(m_stmt, position, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        default:
            if (value.typeId() == qMetaTypeId<ZeroBlob>()) {
                // Reserves `size` zero bytes that incremental blob writes later fill in.
                rc = sqlite3_bind_zeroblob64(m_stmt, position, sqlite3_uint64(value.value<ZeroBlob>().size));
            } else {
                // Every other type, QString included, binds as the UTF-8 of its
                // QVariant::toString() text.
                const QByteArray text = value.toString().toUtf8();
                rc = sqlite3_bind_text64(m_stmt, position, text.constData(), sqlite3_uint64(text.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
            }
        }
    }
    if (rc != SQLITE_OK)
        throwSqlite(rc, m_db, m_sql);
}

void Statement::bindAll(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Resetting after an error lets the statement be reset, bound and stepped again by its next
    // user.
    sqlite3_reset(m_stmt);
    throwSqlite(rc, m_db, m_sql);
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::execute(const QVariantList &values)
{
    reset();
    bindAll(values);
    while (step()) {}
    // sqlite3_changes reads the connection-wide count from the last completed INSERT, UPDATE or
    // DELETE, which is this statement when it is one.
    const int changed = sqlite3_changes(m_db);
    // Resetting after completion lets the same statement be executed again.
    sqlite3_reset(m_stmt);
    return changed;
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QString Statement::columnTable(int column) const
{
    return QString::fromUtf8(sqlite3_column_table_name(m_stmt, column));
}

QString Statement::columnOrigin(int column) const
{
    return QString::fromUtf8(sqlite3_column_origin_name(m_stmt, column));
}

QVariant Statement::column(int column) const
{
    // The storage class of this value decides the type, not the declared column type, so a number
    // stored in a TEXT column comes back as a number.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column)));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt, column)));
    }
    default:
        return QVariant();
    }
}

QString Statement::columnText(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column)) : QString();
}

const QString &Statement::columnText(int column, QString &reuse) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    if (!text) {
        reuse = QString();
        return reuse;
    }
    const int bytes = sqlite3_column_bytes(m_stmt, column);
    bool ascii = true;
    // Any byte of 0x80 or above belongs to a multibyte UTF-8 sequence, so that text takes the full
    // decoder.
    for (int i = 0; i < bytes; ++i)
        ascii &= static_cast<unsigned char>(text[i]) < 0x80;
    if (!ascii) {
        reuse = QString::fromUtf8(text, bytes);
        return reuse;
    }
    // For pure ASCII each byte is one UTF-16 unit, so "abc" (3 bytes) becomes 3 characters copied
    // directly; data() detaches first, so a copy held elsewhere is never overwritten.
    reuse.resize(bytes); // keeps the buffer when it is not shared and large enough
    char16_t *out = reinterpret_cast<char16_t *>(reuse.data());
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<unsigned char>(text[i]);
    return reuse;
}

qint64 Statement::columnInt64(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

bool Statement::columnIsNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    // Embedded quotes are doubled, so a"b becomes "a""b" and cannot end the identifier early.
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace snv::data
