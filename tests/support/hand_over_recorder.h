// The article publication replaced, for a test, by a record of every article the podcast command
// execution hands over to it; the publication is given back when the recorder ends.
#pragma once

#include <QStringList>
#include <vector>

#include "podcast/article_publication.h"
#include "support/hook_scope.h"

class HandOverRecorder {
public:
    HandOverRecorder()
        : hook_([this](const Podcast::ArticleHandOver& handOver) { handed.push_back(handOver); }) {}
    HandOverRecorder(const HandOverRecorder&) = delete;
    HandOverRecorder& operator=(const HandOverRecorder&) = delete;

    // The ids of the articles handed over, in their order.
    QStringList ArticleIds() const {
        QStringList ids;
        for (const Podcast::ArticleHandOver& handOver : handed) ids.append(handOver.articleId);
        return ids;
    }

    std::vector<Podcast::ArticleHandOver> handed;

private:
    PublicationHookScope hook_;
};
