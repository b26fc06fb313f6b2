#pragma once
// CList: a singly linked list that owns copies of its elements, in insertion order.

typedef void* POSITION;

template <class T>
class CList {
public:
    CList() : m_pHead(nullptr), m_pTail(nullptr), m_nCount(0) {}
    ~CList() { RemoveAll(); }
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;

    void AddTail(const T& value) {
        Node* node = new Node{value, nullptr};
        if (m_pTail)
            m_pTail->next = node;
        else
            m_pHead = node;
        m_pTail = node;
        ++m_nCount;
    }
    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    POSITION GetHeadPosition() const { return m_pHead; }
    const T& GetHead() const { return m_pHead->value; }
    // Returns the element at pos and moves pos to the next one (nullptr after the last).
    const T& GetNext(POSITION& pos) const {
        Node* node = static_cast<Node*>(pos);
        pos = node->next;
        return node->value;
    }
    void RemoveAll() {
        while (m_pHead) {
            Node* next = m_pHead->next;
            delete m_pHead;
            m_pHead = next;
        }
        m_pTail = nullptr;
        m_nCount = 0;
    }

private:
    struct Node {
        T value;
        Node* next;
    };
    Node* m_pHead;
    Node* m_pTail;
    int m_nCount;
};
