// driver: written next
