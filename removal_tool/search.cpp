#include "removal_tool/product_finder.h"

namespace RemovalTool
{

template <ProductID N>
void ProductFinder<N>::Search()
{
    m_foundProducts.clear();
    m_foundFiles.clear();
    m_foundRegistryEntries.clear();
    SearchFileSystem();
    SearchRegistry();
}

template <ProductID N>
void ProductFinder<N>::SearchFileSystem()
{
}

template <ProductID N>
void ProductFinder<N>::SearchRegistry()
{
}

#define VELK_INSTANTIATE_SEARCH(N)                                                                      \
    template void ProductFinder<N>::Search();                                                           \
    template void ProductFinder<N>::SearchFileSystem();                                                 \
    template void ProductFinder<N>::SearchRegistry();

VELK_INSTANTIATE_SEARCH(VelkPdf5)
VELK_INSTANTIATE_SEARCH(VelkPdf6)
VELK_INSTANTIATE_SEARCH(VelkPdf7)
VELK_INSTANTIATE_SEARCH(PdfDraftwise)
VELK_INSTANTIATE_SEARCH(PdfDraftwise2)

} // namespace RemovalTool
