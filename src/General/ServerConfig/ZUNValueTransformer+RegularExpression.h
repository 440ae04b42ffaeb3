#pragma once
#include <memory>
#include <vector>

#include "Support/Model/JSONModel.h"

class NSRegularExpression;

// Transformers that turn the pattern texts of configuration files into
// regular expressions (the platform's syntax, compiled with no options).

// Forward: a pattern text to its compiled expression; none for anything else,
// JSON null included, and for a pattern that does not compile. Reverse: the
// pattern text (JSON null for none).
JSONTransformer<std::shared_ptr<NSRegularExpression>> regularExpressionTransformer();

// Forward: an array of pattern texts to their compiled expressions in the
// same order. Elements that are not texts or do not compile are left out, so
// the array only ever holds usable expressions; a value that is not an array
// gives an empty one. Reverse: the array of their pattern texts.
JSONTransformer<std::vector<std::shared_ptr<NSRegularExpression>>> regularExpressionArrayTransformer();
