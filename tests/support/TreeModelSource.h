// A small tree in the model compiler's source language (two materials, a trunk and a crown), the
// model the static-object scenes plant by the hundred.
#pragma once

inline constexpr const char* kTreeModelSource = R"(
model Tree
material Bark diffuse 0.4 0.3 0.1 1
material Leaves diffuse 0.1 0.6 0.1 1
node Root
node Trunk parent Root translate 0 1 0 cylinder 6 0.2 2 material Bark
node Crown parent Root translate 0 3 0 sphere 6 1.2 material Leaves
)";
