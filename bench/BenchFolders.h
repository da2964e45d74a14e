#pragma once

#include <QByteArray>

// Fills the folder with `quantos` client files named c0.DGR, c1.DGR...,
// records like a shop's: four clients' names over and over, addresses,
// telephones, dates from half a year before today to half a year after. Exits the benchmark on a
// failure.
void criarArquivosDeClientes(const QByteArray& pasta, int quantos);

// The `n`th of those files, written (or rewritten) at `nome`.
void criarArquivoDeCliente(const QByteArray& nome, int n);
