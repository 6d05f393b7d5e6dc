// What hypertext and media types do alike, checked on both kinds: a type is not read again while
// cards of it exist, and a type whose name is in use is read only when the user agrees.
#include "media_type_fixture.h"

#include <functional>
#include <memory>

using namespace deftest;
using namespace hypertest;
using namespace mediatest;

namespace {

// One row of the table that lets each test body run for both kinds. The functions deal in base
// class pointers, so a test never names a concrete definition or card class.
struct Kind {
    const char* word;  // "hypertext": the files' clauses and the messages name the kind so
    std::function<std::unique_ptr<vkTypeDefinition>()> make;
    // A card of the kind, and one of another kind, of the type name.
    std::function<std::unique_ptr<vkCard>(const char*)> card;
    // The name matches but the kind does not, which shows that the name alone does not block a
    // read.
    std::function<std::unique_ptr<vkCard>(const char*)> otherKindCard;
    // The block types a definition holds, and how many a refused read leaves.
    std::function<int(vkTypeDefinition*)> blockTypes;
    // Differs by kind: a refused hypertext definition still holds one block type, a refused media
    // definition none.
    int refusedBlockTypes;
};

// The casts in the last functions hold because a row is given only definitions from its own maker.
const Kind kinds[] = {
    {"hypertext", [] { return std::unique_ptr<vkTypeDefinition>(new vkHypertextDefinition); },
     [](const char* type) { return std::unique_ptr<vkCard>(new FakeHypertextCard(type)); },
     [](const char* type) { return std::unique_ptr<vkCard>(new FakeTextCard(type)); },
     [](vkTypeDefinition* d) { return ((vkHypertextDefinition*)d)->GetBlockTypes()->Number(); }, 1},
    {"media", [] { return std::unique_ptr<vkTypeDefinition>(new vkMediaDefinition); },
     [](const char* type) { return std::unique_ptr<vkCard>(new FakeMediaCard(type)); },
     [](const char* type) { return std::unique_ptr<vkCard>(new FakeHypertextCard(type)); },
     [](vkTypeDefinition* d) { return ((vkMediaDefinition*)d)->GetBlockTypes()->Number(); }, 0},
};

}  // namespace

TEST_CASE_FIXTURE(MediaTypes, "a type is not read again while cards of its kind and name exist")
{
    AddSearchDirectory(dir.c_str());
    for (const Kind& kind : kinds) {
        CAPTURE(kind.word);
        std::string word = kind.word;
        // For "hypertext" this writes a hypertext_definition clause and a hypertext_block_type
        // clause, the two that a readable file of the kind has here.
        Write("named.def", word + "_definition(type = \"Named\").\n" + word +
                               "_block_type(name = \"Red\", type = 2, colour = \"RED\").\n");
        // Of the right kind but of another type, so it must not block the read; the next card has
        // the right type name but the wrong kind.
        std::unique_ptr<vkCard> other = kind.card("Other");
        std::unique_ptr<vkCard> elsewhere = kind.otherKindCard("Named");
        std::unique_ptr<vkCard> named = kind.card("Named");
        // The card list gets bare pointers, while the unique_ptrs keep ownership.
        CardList.Append(other.get());
        CardList.Append(elsewhere.get());
        AnsweredBoxes boxes;
        std::unique_ptr<vkTypeDefinition> first = kind.make();
        first->SetFileName("named.def");
        CHECK(first->ReadDefinition(nullptr) == 1);
        CHECK(boxes.seen.empty());

        // Now a card matches in both kind and name, and the same file that was just read is
        // refused.
        CardList.Append(named.get());
        std::unique_ptr<vkTypeDefinition> second = kind.make();
        second->SetFileName("named.def");
        CHECK(second->ReadDefinition(nullptr) == 0);
        CHECK(boxes.Texts() == std::vector<std::string>{"Morva Error: Delete existing " + word +
                                                        " cards before reloading their type definition."});
        // The refusal comes before anything of the file is taken over: the name is still unset.
        CHECK(second->GetName() == nullptr);
        CHECK(kind.blockTypes(second.get()) == kind.refusedBlockTypes);
        // The cards are destroyed at the end of this pass, so their pointers must leave the global
        // list first. The next kind also needs to start without cards.
        CardList.Clear();
    }
}

TEST_CASE_FIXTURE(MediaTypes, "a type whose name is in use is read only when the user agrees")
{
    AddSearchDirectory(dir.c_str());
    for (const Kind& kind : kinds) {
        CAPTURE(kind.word);
        std::string word = kind.word;
        Write("named.def", word + "_definition(type = \"Named\", custom_menu_strings = [\"A\"]).\n" + word +
                               "_block_type(name = \"Red\", type = 2).\n");
        // The clashing name stands second, so a check of the first entry alone would miss it.
        qzStringList names;
        names.Add("Other");
        names.Add("Named");
        AnsweredBoxes boxes;
        // The same question appears for both answers; No makes the read return 0, Yes lets it go
        // on and return 1.
        for (int answer : {IDNO, IDYES}) {
            CAPTURE(answer);
            // One box recorder serves both rounds, so its record is emptied and its answer
            // replaced each time.
            boxes.seen.clear();
            boxes.answers = {answer};
            std::unique_ptr<vkTypeDefinition> definition = kind.make();
            definition->SetFileName("named.def");
            CHECK(definition->ReadDefinition(&names) == (answer == IDYES ? 1 : 0));
            CHECK(boxes.Texts() ==
                  std::vector<std::string>{"Message: Delete existing definition for Named? No to cancel operation."});
        }
        boxes.seen.clear();
        // A list that lacks the name raises no question, so it is the clash that asks, not the
        // mere presence of a list.
        std::unique_ptr<vkTypeDefinition> unasked = kind.make();
        unasked->SetFileName("named.def");
        qzStringList others;
        others.Add("Other");
        CHECK(unasked->ReadDefinition(&others) == 1);
        CHECK(boxes.seen.empty());
    }
}

TEST_CASE_FIXTURE(MediaTypes, "a file that is no definition of the kind is refused; one not on the search path fails")
{
    AddSearchDirectory(dir.c_str());
    for (const Kind& kind : kinds) {
        CAPTURE(kind.word);
        std::string word = kind.word;
        // Each kind is offered the other's definition, well formed but not its own.
        std::string otherWord = word == "media" ? "hypertext" : "media";
        // A different clause, the other kind's definition, a clause broken off in the middle and
        // an empty file: all four end in the same message, with no separate one for a syntax
        // error.
        const std::string files[][2] = {
            {"other.def", "definitions(morva_version = 1.87).\n"},
            {"kind.def", otherWord + "_definition(type = \"Notes\").\n"},
            {"broken.def", word + "_definition(type = \n"},
            {"empty.def", ""},
        };
        AnsweredBoxes boxes;
        for (auto& file : files) {
            CAPTURE(file[0]);
            Write(file[0].c_str(), file[1]);
            // A fresh definition for each file, so that an unset name afterwards says something
            // about this read alone.
            std::unique_ptr<vkTypeDefinition> refused = kind.make();
            refused->SetFileName(file[0].c_str());
            boxes.seen.clear();
            CHECK(refused->ReadDefinition(nullptr) == 0);
            CHECK(boxes.Texts() == std::vector<std::string>{"Morva Error: Wrong file type for " + word + " definition!"});
            CHECK(refused->GetName() == nullptr);
            CHECK(kind.blockTypes(refused.get()) == kind.refusedBlockTypes);
        }
        boxes.seen.clear();
        std::unique_ptr<vkTypeDefinition> missing = kind.make();
        // This file was never written, so the search path does not lead to it. The read returns 0
        // as for a wrong file, but shows no box, so a caller has just the result to go by.
        missing->SetFileName("missing.def");
        CHECK(missing->ReadDefinition(nullptr) == 0);
        CHECK(boxes.seen.empty());
        // The failed read leaves the file name as it was set.
        CHECK(std::string(missing->GetFileName()) == "missing.def");
    }
}
