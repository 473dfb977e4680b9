#include "removal_tool/product_finder.h"

namespace RemovalTool
{

template <ProductID N>
void ProductFinder<N>::Remove()
{
    FailedDeletions failed;
    m_finished(true, failed);
}

template void ProductFinder<VelkPdf5>::Remove();
template void ProductFinder<VelkPdf6>::Remove();
template void ProductFinder<VelkPdf7>::Remove();
template void ProductFinder<PdfDraftwise>::Remove();
template void ProductFinder<PdfDraftwise2>::Remove();

} // namespace RemovalTool
