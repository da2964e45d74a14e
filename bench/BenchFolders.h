#pragma once

#include <QByteArray>

// How the jobs of a folder fall around today: half of them past, as in a
// shop's year, or all still to come, so that the board shows every row.
enum class FormaDaPasta { MetadePassada, TodosPorVir };

// Fills the folder with `quantos` client files named c0.DGR, c1.DGR...,
// records like a shop's: four clients' names over and over, addresses,
// telephones, dates over a year around today (from half a year before to
// half a year after, or from today to a year after). Exits the benchmark on
// a failure.
void criarArquivosDeClientes(const QByteArray& pasta, int quantos,
                             FormaDaPasta forma = FormaDaPasta::MetadePassada);

// The `n`th of those files, written (or rewritten) at `nome`.
void criarArquivoDeCliente(const QByteArray& nome, int n,
                           FormaDaPasta forma = FormaDaPasta::MetadePassada);
