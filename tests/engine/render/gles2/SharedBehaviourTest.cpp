// The behaviour both GL back ends share, on OpenGL ES 2.
#include "support/GLTestSanitizerOptions.h"
#include "engine/render/common/SharedRendererTests.h"

namespace WeftRenderTest
{
INSTANTIATE_TYPED_TEST_SUITE_P(GLES2, SharedRenderer, ::testing::Types<EsApi<2>>);
}
