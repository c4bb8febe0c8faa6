#pragma once
#include <QByteArrayView>
#include <QString>
#include <array>

// One owner and property unit: 52 length-prefixed single-byte text fields back
// to back, 4877 bytes, exactly as they lie in the archive file.
class TScheda
{
public:
    enum Field {
        Condomino, Indirizzo, Cap, Citta, Prov, CodFisc, PartitaIva, DataNasc,
        LuogoNasc, ProvNasc, TipoDoc, DataRil, DataSca, NumDoc, ViaImmobile,
        Piano, Scala, Interno, Titolo, Perc, Comproprietari, Rata, Quota,
        Catasto, Pec, TelCasa, TelCel, Email, Sezione, Foglio, Particella, Sub,
        Consistenza, Superficie, Zona, Microzona, Categoria, Classe, Iban,
        Intestatario, Certificati, Destinazione, Persone, Note, Energetica,
        File01, File02, File03, Desc01, Desc02, Desc03, Visibile,
        FieldCount
    };

    struct FieldInfo {
        const char *name; // the field's name, as in the JSON of vellora-cli
        int offset;       // offset of the length byte within the record
        int capacity;     // N: the most characters the field holds
    };

    static constexpr int Size = 4877;
    // Fields typed in the record editor's boxes: 1..45 (indexes 0..44).
    static constexpr int EditableCount = 45;

    TScheda();

    static const FieldInfo &Info(Field f);
    static const FieldInfo &Info(int index) { return Info(Field(index)); }
    // Index of the field with this exact name, or -1.
    static int IndexOf(const QString &name);

    // Storing: trim codes 0..32, encode in Windows-1252 ('?' for what it
    // cannot hold), keep the first N bytes, set the length byte.
    void Set(Field f, const QString &text);
    void Set(int index, const QString &text) { Set(Field(index), text); }
    // Taking: length byte capped at N, decode, trim codes 0..32.
    QString Get(Field f) const;
    QString Get(int index) const { return Get(Field(index)); }
    // The field's bytes as Get takes them, before decoding: length byte
    // capped at N, codes 0..32 trimmed. Windows-1252 maps each byte to one
    // character and keeps 0..32 as they are, so Get(f) is exactly these
    // bytes decoded. Points into the record.
    QByteArrayView Bytes(Field f) const { return Bytes(m_bytes.data(), f); }
    // The same on a record's Size bytes anywhere in memory (a reader's
    // buffer), without copying them into a TScheda first.
    static QByteArrayView Bytes(const char *record, Field f);

    // Whether the visibility marker hides the record ("NO" after trimming).
    bool IsHidden() const { return IsHidden(m_bytes.data()); }
    static bool IsHidden(const char *record);

    char *Data() { return m_bytes.data(); }
    const char *Data() const { return m_bytes.data(); }

private:
    std::array<char, Size> m_bytes;
};
