// One row of the product table "ItemProductGlam.json": what a top-up product
// key credits. Keys and texts are kept in lower case.
#pragma once

#include <string>

class ItemPurchaseData {
public:
    std::string ProductID;
    int Amount = 0;
    std::string Unit;  // "glam", "xu" or "calo"
    std::string Purchase_Type;
};
