#include "tools/dgr/DataDigitada.h"

#include <QRegularExpression>

std::optional<QDate> lerDataDigitada(QStringView texto)
{
    static const QRegularExpression forma(
        QStringLiteral(R"(^\s*(\d{1,2})([/.-])(\d{1,2})\2(\d{4}|\d{2})\s*$)"));
    const QRegularExpressionMatch m = forma.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    int ano = m.capturedView(4).toInt();
    if (m.capturedLength(4) == 2)
        ano += ano < 50 ? 2000 : 1900;
    const QDate data(ano, m.capturedView(3).toInt(), m.capturedView(1).toInt());
    if (!data.isValid())
        return std::nullopt;
    return data;
}

std::optional<int> lerHorarioDigitado(QStringView texto)
{
    static const QRegularExpression forma(
        QStringLiteral(R"(^\s*(\d{1,2})\s*(?:[:.hH]\s*(\d{2})?)?\s*[hH]?\s*$)"));
    const QRegularExpressionMatch m = forma.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    const int horas = m.capturedView(1).toInt();
    const int minutos = m.capturedLength(2) ? m.capturedView(2).toInt() : 0;
    if (horas > 23 || minutos > 59)
        return std::nullopt;
    return horas * 60 + minutos;
}
