#pragma once

// The products the tool knows. The value is what the main page's product list hands over.
enum ProductID : int
{
    VelkPdf5 = 0,
    VelkPdf6 = 1,
    VelkPdf7 = 2,
    PdfDraftwise = 3,
    PdfDraftwise2 = 4
};
