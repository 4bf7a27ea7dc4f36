#pragma once
// Streams a column collection as a self-describing JSON document:
//   {"Class": "TColumnsWrapper", "Columns": [ {<stored properties>}, ... ]}
// Each item carries only the properties whose value differs from its
// default (or was set), by name. Reading checks every name and type and
// raises EReadError for anything else, before the target is touched.

#include <QIODevice>
#include <QJsonObject>

class TColumn;
class TFullGridColumns;

class TColumnsWrapper {
public:
    TFullGridColumns* Columns() const { return FColumns; }
    void setColumns(TFullGridColumns* Columns) { FColumns = Columns; }

    void WriteTo(QIODevice& S) const;
    // Adds one item per stored item to the collection.
    void ReadFrom(QIODevice& S);

private:
    static QJsonObject itemToJson(TColumn& item);
    static void checkItem(const QJsonObject& json, int index);
    static void itemFromJson(TColumn& item, const QJsonObject& json);

    TFullGridColumns* FColumns = nullptr; // not owned
};
