// Stands in for the sources of a library folder that has none yet.
namespace { [[maybe_unused]] int morva_empty_unit; }
