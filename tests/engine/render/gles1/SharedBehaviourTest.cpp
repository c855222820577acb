// The behaviour both GL back ends share, on OpenGL ES 1.1.
#include "support/GLTestSanitizerOptions.h"
#include "engine/render/common/SharedRendererTests.h"

namespace WeftRenderTest
{
INSTANTIATE_TYPED_TEST_SUITE_P(GLES1, SharedRenderer, ::testing::Types<EsApi<1>>);
}
